/*
 * Measurement methods for topological and geometric handles, with points exchanged as double[3].
 * The two classes are siblings under nwkxEnt_w, so a geometric handle does not convert implicitly
 * to a topological one, and each class declares its own closest and nearest point calls. The
 * static methods work on sets of handles instead of one.
 */
#pragma once
#include "nwkxEnt_w.h"

// Measurements of topological entities.
class NWKXWRAP_API nwkxTopEnt_w : public nwkxEnt_w {
public:
    // Returns 1 with the three minima followed by the three maxima, or 0 with box untouched.
    int getBox(double box[6]);
    // first and second are written only when the result is non-zero; test it before reading them.
    int getClosestPoints(nwkxTopEnt_w* other, double first[3], double second[3],
                         double* distance, double* a, double* b);
    int getFarthestPoints(nwkxTopEnt_w* other, double first[3], double second[3],
                          double* distance, double* a, double* b);
    int getNearestPoint(double point[3], double nearest[3], double* params, double* distance,
                        nwkxTopEnt_w** entity);
    static int getMinDistance(int count1, nwkxTopEnt_w** set1, int count2, nwkxTopEnt_w** set2,
                              double* distance, nwkxTopEnt_w** a, nwkxTopEnt_w** b,
                              double first[3], nwkxTopEnt_w** c, nwkxTopEnt_w** d,
                              double second[3]);
    // Returns 0 for an entity that is no longer valid.
    int calcMassprops(double accuracy, double* a, double* b, double centre[3], double* c);
    static int calcMprop(int count, nwkxTopEnt_w const** entities, double accuracy,
                         double centre[3], double* a, double* b, double* c, double* d);
    static int clash(int count1, nwkxTopEnt_w** set1, nwkxXform_w** xforms1, int count2,
                     nwkxTopEnt_w** set2, nwkxXform_w** xforms2, int a, int b, int* clashCount,
                     nwkxTopEntClash** clashes);
    static int nerithcadTessellate(int a, int* b, double* c, int d, int* e, int& f, int& g,
                                   int& h, int*& i1, int*& i2, int*& i3, double*& r1, int*& i4,
                                   double*& r2, int*& i5, int*& i6);
    // Gives only the low 32 bits of the core's 64-bit identifier, so two core values can look
    // equal here.
    int getGenericId(int type);
    void setGenericId(int type, int id);
    int removeGenericId(int type);
};

// Measurements of geometric entities.
class NWKXWRAP_API nwkxGeomEnt_w : public nwkxEnt_w {
public:
    int getClosestPoints(nwkxGeomEnt_w* other, double first[3], double second[3],
                         double* distance, double* a, double* b);
    int getNearestPoint(double point[3], double nearest[3], double* params, double* distance);
};
