#pragma once
// The library inside a Java host: what its JNI entry points share. The host may call them from any
// of its threads; they reach the game only on its GL thread (docs/host.md, "Threading").

#include "app/GlThreadCalls.h"

/// The host's calls waiting for the GL thread. Never destroyed: host threads may still call in while
/// the process exits.
GlThreadCalls& javaHostCalls();
