// The program of a folder's link check (cmake/Sources.cmake): it is only
// linked, never run; linking it is the check.
int main() { return 0; }
