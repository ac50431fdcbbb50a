#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// The second tractor stays locked until its mission is open, however "CarNo" came to hold 1 (a
// game quit on the locked tractor, an edited store): the entries of the tractor chooser on the
// same object then lead to the first tractor. Added before the chooser, so it acts first.
class LockedTractorGuard : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "LockedTractorGuard"; }
    void awake() override;
};

}  // namespace furrow
