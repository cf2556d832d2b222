/*
 * Parses the command line, then either exits early or runs the game.
 */
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  dl::app::Options options;
  if (auto code = dl::app::parseOptions(argc, argv, options)) return *code;
  dl::app::Game game(options);
  return game.run(argv[0]);
}
