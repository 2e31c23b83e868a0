#include <cstdio>
int main() { std::puts("tavix-pic"); }
