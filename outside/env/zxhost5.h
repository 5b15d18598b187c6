/* int NAMEExecute(long steps): computes the next `steps` steps; 0 done, 1 the run was ended. */
(long int steps) { return zx_host_execute(steps); }
