#pragma once
// The forms in which a dataset saves itself. There is one: the binary data packet of
// docs/data-packet.md.
enum TDataPacketFormat { dfBinary };
