#include "app/App.h"

int main(int argc, char** argv) { return hm::RunApp(argc, argv); }
