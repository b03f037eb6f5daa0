# Sourced by test.sh: starts what the tests need that a bare machine lacks,
# a virtual X display and a sound server with a null sink, and stops them again.
# A service that does not start fails the run with its reason: the tests that
# need it would otherwise be skipped and the run pass without them.

start_test_services() {
  services_dir=$(mktemp -d /tmp/brisken-test-XXXXXX)
  chmod 700 "$services_dir"
  export XDG_RUNTIME_DIR="$services_dir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  # A virtual display on the first free number.
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$services_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then
    echo "test services: the virtual display :$n did not start:" >&2
    cat "$services_dir/xvfb.log" >&2
    return 1
  fi

  # PulseAudio with a null sink, so sound can be played and recorded without a card.
  pulse_pid=
  if pulseaudio -n -D --exit-idle-time=-1 --system=false --disallow-exit \
       --load=module-native-protocol-unix \
       --load="module-null-sink sink_name=ci_null" >"$services_dir/pulse.log" 2>&1; then
    pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
    export PULSE_SINK=ci_null
  else
    echo "test services: PulseAudio did not start:" >&2
    cat "$services_dir/pulse.log" >&2
    return 1
  fi
  # From here on a test that finds something missing fails instead of skipping.
  export BRISKEN_TEST_NEEDS=required
}

stop_test_services() {
  [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
