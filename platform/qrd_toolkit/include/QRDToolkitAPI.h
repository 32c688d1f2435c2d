#pragma once
// Export marker of the fluid-flow platform's utility library.
#define QRD_TOOLKIT_API __attribute__((visibility("default")))
