#pragma once
// The pallet file codec: formats, the file layout with its board table and scrambling, and the pallet entry.
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/pallet_file/format.hpp"
