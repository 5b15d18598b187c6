/* int NAME(void): the number of signals of the layout. */
(void) { return zx_host_signal_count(); }
