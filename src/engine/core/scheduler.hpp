#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/timed_sequence.hpp"

namespace furrow {

// Owns every running timed sequence and resumes each when its wait has run out. Game time and
// real time are sampled once per frame, so every sequence resumes as of the same moment.
class Scheduler final : public SequenceRunner {
public:
    Scheduler() = default;
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void start(Behaviour& owner, std::string name, TimedSequence sequence) override;
    void stop(const Behaviour& owner, std::string_view name) override;
    [[nodiscard]] int running(const Behaviour& owner, std::string_view name) const override;

    void advance(double gameSeconds, double realSeconds);
    // Resumes the sequences whose wait has run out, in the order they were started.
    void resumeDue();
    // Ends every sequence of a behaviour whose object goes.
    void dropOwner(const Behaviour& owner);
    void clear();

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] double gameTime() const { return m_gameTime; }

private:
    struct Entry {
        const Behaviour* owner = nullptr;
        std::string name;
        TimedSequence::Handle handle;
        TimeStream stream = TimeStream::Game;
        double wakeAt = 0.0;
        std::uint64_t pass = 0;
        bool running = false;
        bool finished = false;
    };

    void step(Entry& e);
    void collect();

    std::vector<std::unique_ptr<Entry>> m_entries;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    std::uint64_t m_pass = 0;
    int m_depth = 0;
};

}  // namespace furrow
