// main.cpp -- the process entry. The program's own entry, with the start-up
// sequence and the main loop, comes with the shell.

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}
