/* A stand-in for the successor's wacup.exe: the installer looks only at
   whether it is a 32-bit program, so it does nothing. Built for 32 and for
   64 bits (see CMakeLists.txt beside this). */
int main(void)
{
    return 0;
}
