/*
 * On awake, copies entry 0 of the chooser's lists over entry 1 while the stored progress is below
 * the opening threshold.
 */
#include "missions/locked_tractor_guard.hpp"

#include "missions/car_active.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

void LockedTractorGuard::awake() {
    auto* chooser = object().behaviour<CarActive>();
    if (chooser == nullptr || app().prefs().getInt(keys::MissionCheck) >= rules::SecondTractorOpensAt) return;
    // Lists with fewer than two entries stay as they are.
    for (auto* list : {&chooser->Car, &chooser->Cam, &chooser->Inexit})
        if (list->size() > 1) (*list)[1] = (*list)[0];
}

}  // namespace furrow
