// drapa: entry point (being built up).
int main() { return 0; }
