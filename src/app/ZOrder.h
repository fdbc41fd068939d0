// The z-orders screens share: what lies over a screen, and in what order.
#pragma once

namespace zorder {

// A dialog over a screen: settings, hint dialogs, results, prompts.
inline constexpr int kDialog = 10000;
// Bursts, trails and sparks over everything else a screen or a layer holds.
inline constexpr int kEffects = 10000;
// Bubbles that rise over a screen's bursts: screens arriving and leaving, the replay, the fish.
inline constexpr int kBubbles = kEffects + 4;
// The results' video offer (its panel and glow just beneath), over the results' own dialogs.
inline constexpr int kVideoOffer = 88888;
// The shop opened over the play screen, over its dialogs.
inline constexpr int kShop = 100000;

}  // namespace zorder
