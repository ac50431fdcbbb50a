#pragma once

namespace furrow {

// Puts every class-wide value of the game back to its value at launch, so that a new launch in
// the same process starts over.
void resetClassWideValues();

}  // namespace furrow
