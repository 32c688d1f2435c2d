#pragma once
// Export marker of QRD_StudyModel's boundary.
#define QRD_API __attribute__((visibility("default")))
