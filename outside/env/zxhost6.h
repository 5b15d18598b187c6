/* int NAMEReset(void): back to step 0 with the start values; 0 done, 1 no run prepared. */
(void) { return zx_host_reset(); }
