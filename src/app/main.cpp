// Entry point of the hotel binary.
int main() { return 0; }
