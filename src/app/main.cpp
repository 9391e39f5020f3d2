#include "app/App.h"

int main(int argc, char** argv) { return hm::RunGuarded(argc, argv, hm::RunApp); }
