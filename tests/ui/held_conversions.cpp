/*
 * Each caller of Pass takes the next arrival number and blocks until the gate is open or its
 * number is allowed. One mutex guards the count, the allowance and the open flag, and one
 * condition variable wakes waiters on every change. HeldConversion passes the gate before the real
 * conversion.
 */
#include "tests/ui/held_conversions.h"

#include <chrono>
#include <memory>

namespace tavix::ui_testing {
namespace {

std::unique_ptr<ConversionGate> theGate = std::make_unique<ConversionGate>();

}  // namespace

void ConversionGate::Hold() {
    std::lock_guard lock(m_mutex);
    m_open = false;
    // Conversions that arrived before Hold still pass: after three arrivals the allowance is 3,
    // and the fourth waits for LetThrough(1).
    m_allowed = m_arrivals;
}

void ConversionGate::LetThrough(int count) {
    std::lock_guard lock(m_mutex);
    m_allowed += count;
    m_changed.notify_all();
}

void ConversionGate::Open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
}

int ConversionGate::Arrivals() const {
    std::lock_guard lock(m_mutex);
    return m_arrivals;
}

bool ConversionGate::WaitForArrivals(int count) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(3), [&] { return m_arrivals >= count; });
}

void ConversionGate::Pass() {
    std::unique_lock lock(m_mutex);
    const int number = ++m_arrivals;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_open || m_allowed >= number; });
}

ConversionGate& TheConversionGate() { return *theGate; }

void MakeNewConversionGate() { theGate = std::make_unique<ConversionGate>(); }

media::ConvertOutcome HeldConversion(const uint8_t* fileBytes, size_t size, const media::SlotTarget& target,
                                     const media::InputLimits& limits) {
    TheConversionGate().Pass();
    return media::ConvertPicture(fileBytes, size, target, limits);
}

}  // namespace tavix::ui_testing
