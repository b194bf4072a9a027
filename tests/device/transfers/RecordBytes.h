#pragma once

#include "simunit/SimFrameCodec.h"

namespace transferstest
{
// Volume 100 and tempo 120 as records: 16 bytes, 32 nibbles.
inline const simunit::ByteVector twoRecords{0x00, 0x06, 0x00, 0x00, 0x25, 0x00, 0x00, 0x64,
                                            0x00, 0x06, 0x00, 0x00, 0x26, 0x00, 0x00, 0x78};
} // namespace transferstest
