// The process entry: chooses a host, builds the emulated PC on it and runs the program.
int main() { return 0; }
