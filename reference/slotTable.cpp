#include "slotTable.h"

#include <cstring>

namespace
{

// The bits of a cube's hash; the highest log2(slot count) of them pick the
// slot.
constexpr std::uint32_t HASH_BITS = 64u;

} // namespace

// Empties the table, giving it room for entries at a load of at most a
// half. A table far larger than that is replaced, so that clearing costs
// what the entries do.
void clearTable(SlotTable& table, std::int32_t entries)
{
    std::uint32_t slotCount = 16u;
    while (slotCount < 2u * static_cast<std::uint32_t>(entries)) {
        slotCount *= 2u;
    }
    if (table.slots == nullptr || table.mask + 1u < slotCount || table.mask + 1u > 4u * slotCount) {
        delete[] table.slots;
        table.slots = new Slot[slotCount];
        table.mask = slotCount - 1u;
        table.shift = HASH_BITS;
        for (std::uint32_t count = slotCount; count > 1u; count /= 2u) {
            --table.shift;
        }
    }
    // All bits set: NO_ENTRY in every entry; the tag of an empty slot is unread.
    std::memset(table.slots, 0xFF, (table.mask + 1u) * sizeof(Slot));
}
