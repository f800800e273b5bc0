// The program that carries the test programs' precompiled header: built like
// them (an executable linking the app library and the test library), so that
// its header fits theirs.
int main()
{
    return 0;
}
