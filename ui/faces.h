#pragma once

// The windows ask for the faces they were designed with ("Arial Black",
// "Verdana", "MS Sans Serif", "Arial"). Where a face is missing, as on a
// Debian desktop, it is mapped to the closest free face instead of
// fontconfig's regular default, which would turn "Arial Black" light.
void useClosestFaces();
