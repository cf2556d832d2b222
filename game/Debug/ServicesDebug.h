#pragma once
// The debug panel's section for the local ad network, notification centre, push messaging and crash
// reporter: what they answer next, what they hold, and a crash on demand to try the reporter.
namespace dl {

class Engine;

void drawServicesDebugOptions(Engine& engine);

}  // namespace dl
