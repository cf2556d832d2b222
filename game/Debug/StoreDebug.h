#pragma once
// The debug panel's section for the local store: what it answers next, failed connections, the sheet
// answering itself, and what it holds unfinished.
namespace dl {

class Engine;

void drawStoreDebugOptions(Engine& engine);

}  // namespace dl
