#pragma once
// Export marker of the fluid-flow platform's kernel library.
#define QRD_KERNEL_API __attribute__((visibility("default")))
