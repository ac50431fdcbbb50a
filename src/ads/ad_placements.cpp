/*
 * Runs the listed operations in order on the shared AdsScript, if one exists.
 */
#include "ads/ad_placements.hpp"

#include "ads/ads_script.hpp"

namespace furrow {

void AdPlacements::start() {
    if (AdsScript* ads = AdsScript::instance.get())
        for (const std::string& op : operations) ads->invoke(op);
}

}  // namespace furrow
