#include "engine/core/scheduler.hpp"

#include <algorithm>

namespace furrow {

namespace {
// Frame times are sums of 1/60 steps and waits often come from floats (0.1f is 0.10000000149);
// without a little slack such a wait would end a frame late.
constexpr double kWakeSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() { clear(); }

void Scheduler::start(Behaviour& owner, std::string name, TimedSequence sequence) {
    TimedSequence::Handle h = sequence.release();
    if (!h) return;
    auto entry = std::make_unique<Entry>();
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->handle = h;
    entry->pass = m_pass;
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    step(e);
    if (m_depth == 0) collect();
}

void Scheduler::step(Entry& e) {
    ++m_depth;
    e.running = true;
    e.handle.resume();
    e.running = false;
    --m_depth;
    if (e.finished || e.handle.done()) {
        e.finished = true;
        return;
    }
    const auto& p = e.handle.promise();
    e.stream = p.pendingStream;
    e.wakeAt = (e.stream == TimeStream::Game ? m_gameTime : m_realTime) + p.pendingWait;
}

void Scheduler::stop(const Behaviour& owner, std::string_view name) {
    if (name.empty()) return;
    for (auto& e : m_entries)
        if (e->owner == &owner && e->name == name) e->finished = true;
    if (m_depth == 0) collect();
}

int Scheduler::running(const Behaviour& owner, std::string_view name) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) {
        return !e->finished && e->owner == &owner && e->name == name;
    }));
}

void Scheduler::advance(double gameSeconds, double realSeconds) {
    m_gameTime += gameSeconds;
    m_realTime += realSeconds;
}

void Scheduler::resumeDue() {
    const std::uint64_t pass = ++m_pass;
    // Sequences started during this pass have run their first step already and wait for a later one.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.finished || e.pass == pass) continue;
        const double now = e.stream == TimeStream::Game ? m_gameTime : m_realTime;
        if (now + kWakeSlack >= e.wakeAt) step(e);
    }
    collect();
}

void Scheduler::dropOwner(const Behaviour& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) e->finished = true;
    if (m_depth == 0) collect();
}

void Scheduler::clear() {
    for (auto& e : m_entries) e->finished = true;
    collect();
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished; }));
}

void Scheduler::collect() {
    // Never destroy a frame that is still on the call stack.
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) {
        if (!e->finished || e->running) return false;
        e->handle.destroy();
        return true;
    });
}

}  // namespace furrow
