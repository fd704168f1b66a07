#pragma once

// Makes sure the faces the window names can be found. Where the system has no "Tahoma", the
// metric-compatible Tahoma from Debian's fonts-wine package is loaded into the application.
// "Courier New" is left to fontconfig, which maps it to Liberation Mono.
void EnsureFaces();
