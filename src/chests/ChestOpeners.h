#pragma once
// The four chests by chest number: 1 the lucky chest (also the boss's), 2 silver, 3 epic,
// 4 magic, with 3, 4, 5 and 6 cards. Each answers to its own name in the scene and the console.
#include "chests/ChestOpener.h"

namespace dw {

class BossChest final : public ChestOpener {
    DW_COMPONENT(BossChest)
public:
    static constexpr int kSlots = 3;
    BossChest() : ChestOpener(kSlots) {}
};

class SilverChest final : public ChestOpener {
    DW_COMPONENT(SilverChest)
public:
    static constexpr int kSlots = 4;
    SilverChest() : ChestOpener(kSlots) {}
};

class EpicChest final : public ChestOpener {
    DW_COMPONENT(EpicChest)
public:
    static constexpr int kSlots = 5;
    EpicChest() : ChestOpener(kSlots) {}
};

class MagicChest final : public ChestOpener {
    DW_COMPONENT(MagicChest)
public:
    static constexpr int kSlots = 6;
    MagicChest() : ChestOpener(kSlots) {}
};

}  // namespace dw
