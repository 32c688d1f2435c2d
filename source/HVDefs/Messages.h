// The module marker of every log record this library writes.
#pragma once

void LogModuleMarker();
