#pragma once
// 32-bit codes of the rule utilities' signatures. Only their values matter
// here, so they carry no enumerators; the tables name the values they use.

enum HvGoalTypes : int {};             // goal type
enum HVGoalScope : int {};             // 0 global, 1 surface, 2 volume, 3 equation, 4 point, 5 nodal
enum HvFeaturesTypes : int {};         // feature-type code
enum HvCalcControlUnits : int {};      // calculation-control units, 0 to 2
enum FEM_AnalysisTypes : int {};       // kind of structural analysis
enum HVUnitsEnum : int {};             // unit (physical quantity)
enum HvResultsProcessingSpeedupData : int {};
enum HVParameterType : int {};         // feature-parameter type
enum HVExcelValueType : int {};        // kind of parameter value, 0 to 2
enum QRDPromanePageControlLeftAlign_e : int {};  // check-box placement, 1 or 2
