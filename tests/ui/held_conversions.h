// A converter that a test can hold: each conversion waits at a gate until
// the test lets it through, so that a test keeps the editor's worker inside
// a conversion for as long as it needs, with no timing to guess.
#pragma once

#include <condition_variable>
#include <mutex>

#include "media/still_converter.h"

namespace tavix::ui_testing {

class ConversionGate {
public:
    // Open at first: every conversion goes through.
    ConversionGate() = default;

    // From now on each conversion that comes waits at the gate.
    void Hold();
    // Lets this many of the conversions held through, in the order they came.
    void LetThrough(int count);
    // Lets every conversion through, held or to come.
    void Open();
    // How many conversions have come to the gate since it was made.
    int Arrivals() const;
    // Waits until that many have come; false if they have not within
    // minutes, when the editor would never send them.
    bool WaitForArrivals(int count) const;

    // Called by the converting thread.
    void Pass();

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_arrivals = 0;
    int m_allowed = 0;  // conversions numbered up to this one go through
    bool m_open = true;
};

// The gate HeldConversion waits at; one per test, made anew by the fixture.
ConversionGate& TheConversionGate();
void MakeNewConversionGate();

// FFmpeg's conversion, once TheConversionGate() lets the call through.
media::ConvertOutcome HeldConversion(const uint8_t* fileBytes, size_t size, const media::SlotTarget& target,
                                     const media::InputLimits& limits);

}  // namespace tavix::ui_testing
