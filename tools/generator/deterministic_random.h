#pragma once
// Random numbers that are the same on every platform for a given seed: the
// 64-bit Mersenne Twister is fully specified by the standard, and the
// distributions here use only exact integer and basic double arithmetic
// (the library's distributions may differ between implementations).
#include <cstdint>
#include <random>

namespace tarvo::tools {

class DeterministicRandom {
  public:
    explicit DeterministicRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    // Uniform integer in [low, high].
    int Integer(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(engine_() % span);
    }
    bool Chance(double probability) { return Unit() < probability; }
    // Roughly normal with the given standard deviation (sum of twelve uniforms),
    // never beyond six deviations.
    double Noise(double sigma) {
        double sum = 0.0;
        for (int i = 0; i < 12; ++i) {
            sum += Unit();
        }
        return (sum - 6.0) * sigma;
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace tarvo::tools
