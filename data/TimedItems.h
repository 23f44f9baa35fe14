#pragma once
// The player's time-limited items (grade 4 with an expiry date whose year byte is neither
// 0 nor 255) in the order the charged item list shows them: the 30 equipment slots, the
// 144 bag slots, then the mini house's arrays; and the date formatter of the charged
// item windows.

#include <cstddef>
#include <cstdint>
#include <vector>

class Item;

// "%04d-%02d-%02d %02d:%02d" of a packed date (year - 2000 in bits 0-7, month 8-12, day
// 13-18, hour 19-24, minute 25-31); the empty text for a year byte of 255. Nothing is
// written into a buffer smaller than 17 bytes.
void FormatPackedDateTime(std::uint32_t uiDate, char* pcBuffer, std::size_t uiSize);

bool IsTimedItem(const Item& kItem);
// Equipment and bag.
std::size_t CountTimedItems();
// The n-th of them (equipment first); null past the end.
Item* GetTimedItem(std::size_t n);
// Equipment, bag and the mini house, in that order.
std::vector<Item*> CollectAllTimedItems();
std::size_t CountAllTimedItems();
