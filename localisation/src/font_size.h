#pragma once

namespace zun {

// Windows font sizes are points when positive and pixels when negative. A language file may
// hold any whole number, but beyond 200 points or pixels no window of the program can be used,
// and the smallest whole number has no positive counterpart to make a pixel height of; sizes
// are therefore held to -200..200. 0 keeps its meaning, "leave the size as it is".
constexpr int kLargestFontSize = 200;

constexpr int SaneFontSize(int size)
{
    if (size > kLargestFontSize) {
        return kLargestFontSize;
    }
    return size < -kLargestFontSize ? -kLargestFontSize : size;
}

}  // namespace zun
