// VcgCalc: the loop parameters of one averaged vectorcardiographic beat (leads X, Y and Z) in the
// right sagittal (Z/Y), frontal (X/Y) and horizontal (X/Z) planes: sense of rotation of the P, QRS
// and T loops, their largest vectors, the QRS-T angle, five instantaneous QRS vectors, the QRS
// loop's quadrant shares, the start-to-end vectors of P and QRS, and the spatial QRS and T maxima.
// Programs load the library by name and look up "CalVCGPara" (call record in <VcgCalc.h>).
#pragma once

#include <VcgCalc.h>
#include <VcgCalc/VcgCalcExport.h>

// Measures the beat in `in` (3 x count samples, lead-major X, Y, Z, in sample units) and writes
// the rotation codes, angles and vectors of every plane block, the spatial maxima and their
// ratio into `out`; fields 4 .. 35 of the plane blocks are left as they are. Loops: P from
// pOnset to pOffset, QRS from qrsOnset to qrsOffset, T from qrsOffset to tOffset (end exclusive
// where a loop is scanned); the spatial T maximum lies after tOnset. Magnitudes in µV, angles in
// whole degrees -180 .. 180, rotation 1 clockwise (first lead right, second up), -1 the other way,
// 8 figure of eight, 9 undetermined.
//
// Input it cannot measure gives rotation code 9 and zero measures, and nothing outside the
// samples is read: every loop when `samples` is null, `count` lies outside 1 .. 1500,
// `countsPerMillivolt` is 0 or less or `sampleRate` below 100; a loop whose start or end lies
// outside 0 .. count - 1 or whose end lies before its start (and the spatial T maximum when
// tOnset or tOffset does so). An instantaneous vector beyond the last sample is zero. Null
// pointers: nothing is done. The function keeps no state between calls.
VCGCALC_C_EXPORT void CalVCGPara(VCGPARA_IN* in, VCGPARA_OUT* out);
