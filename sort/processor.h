// What the processor can do beyond the i686 that the DLL is built for, asked
// of the processor once: the reader's scan and the writer's prefetch each use
// an extension that the oldest processors that run the player lack.
#ifndef PROCESSOR_H
#define PROCESSOR_H

bool processorHasSse();  // prefetcht0
bool processorHasSse2(); // 16 bytes compared at once

#endif
