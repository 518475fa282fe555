// The drawing libraries (cairo, fontconfig, FreeType) are loaded by the platform layer's first
// drawing call; a thread with time to spare can load them ahead.
#pragma once

// Loads the drawing libraries now unless they are; false when one is missing, without stopping
// the program: the first drawing call then stops it, saying which, as it would have.
bool LoadDrawingLibraries();
