#pragma once
// The program's random numbers, used only to pick window icons. Until Randomize seeds the
// generator from the clock it yields the same sequence at every start.

namespace vasq::ui {

// A number in [0, 1).
double Rnd();
// Seeds the generator from the system clock.
void Randomize();

}  // namespace vasq::ui
