// The portable tests count the sort's progress ticks instead of sending them.
int progressTicks;

void stepProgress()
{
    ++progressTicks;
}
