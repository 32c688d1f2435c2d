/*
 * Hands out a perforated plate's hole shape code, dimensions, porosity and loss coefficient one at
 * a time, leaving the caller to pick the dimensions that suit the shape.
 */
#pragma once
// The flow resistances: porous medium and perforated plate.
#include "edb/IQRDEDBItem.h"

class IQRDEDBPerfPlate : public IQRDEDBItem {
public:
    virtual int GetPorosity(double& value) = 0;
    virtual int GetHoleShape(int& value) = 0;
    virtual int GetHeight(double& value) = 0;
    virtual int GetWidth(double& value) = 0;
    virtual int GetNVertices(int& value) = 0;
    virtual int GetSide(double& value) = 0;
    virtual int GetLossCoeff(double& value) = 0;
    virtual int GetDiameter(double& value) = 0;
};
