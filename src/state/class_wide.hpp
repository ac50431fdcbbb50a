#pragma once

namespace furrow {

using ClassWideReset = void (*)();

// A class with class-wide values defines one of these in its .cpp, beside the values, so that
// whenever the values are linked in, so is their reset.
class ClassWideRegistrar {
public:
    explicit ClassWideRegistrar(ClassWideReset reset);
};

// Puts every class-wide value of the game back to its value at launch, so that a new launch in
// the same process starts over.
void resetClassWideValues();

}  // namespace furrow
