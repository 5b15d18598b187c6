/* The generated body (SimulationFunc is renamed in zedrix.h). */
int zx_SimulationBody(long int sim);
