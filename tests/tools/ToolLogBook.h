#pragma once
// A small log book for the tool's verb tests: the records given, in the
// program folder of the current test, each dive from the watch with a
// 20-minute profile of 12.5 m (temperatures 21.2 and 21.0 °C), each record
// entered by hand with the placeholder profile the entry form writes.
#include <vector>

#include "store/JournalRecord.h"

namespace test {

void WriteLogBook(const std::vector<JournalRecord>& records);

}  // namespace test
