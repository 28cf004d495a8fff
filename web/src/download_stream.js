// The page's side of a streamed download (download_stream_sw.js): the
// service worker registered when the page loads, so a download later asks
// the server for nothing; a download announced to it with a port the run
// writes into; and the browser sent to the download's address.

const scope = new URL('./download/', import.meta.url).href;

/** @type {Promise<ServiceWorkerRegistration | null>} */
const registered = register();

/** @returns {Promise<ServiceWorkerRegistration | null>} once its worker is active; null where there is none */
async function register() {
  if (!('serviceWorker' in navigator)) return null;
  try {
    const registration = await navigator.serviceWorker.register(new URL('./download_stream_sw.js', import.meta.url), { scope });
    await activeOf(registration);
    return registration;
  } catch {
    return null; // no service worker here (a private window, a policy): downloads are held in memory
  }
}

/**
 * @param {ServiceWorkerRegistration} registration
 * @returns {Promise<ServiceWorker>}
 */
function activeOf(registration) {
  if (registration.active) return Promise.resolve(registration.active);
  const coming = registration.installing ?? registration.waiting;
  if (!coming) return Promise.reject(new Error('the download worker is gone'));
  return new Promise((resolve, reject) => {
    coming.addEventListener('statechange', () => {
      if (coming.state === 'activated') resolve(coming);
      else if (coming.state === 'redundant') reject(new Error('the download worker did not start'));
    });
  });
}

/** Whether this browser can stream a download. */
export async function canStream() {
  return (await registered) !== null;
}

/**
 * Begins a streamed download named `name`.
 * @param {string} name
 * @returns {Promise<{port: MessagePort, ended: () => void}>} the port the run writes
 *   into (to hand to the engine's worker), and what to call once the run ended
 */
export async function beginDownload(name) {
  const registration = await registered;
  if (!registration) throw new Error('this browser cannot stream a download');
  // The active worker now: a newer version of the site may have replaced it.
  const worker = await activeOf(registration);
  const url = `${scope}${crypto.randomUUID()}/${encodeURIComponent(name)}`;
  const data = new MessageChannel();
  const ack = new MessageChannel();
  const ready = new Promise((resolve, reject) => {
    ack.port2.onmessage = () => resolve(undefined);
    setTimeout(() => reject(new Error('The download could not begin: the browser\'s download worker did not answer.')), 10_000);
  });
  worker.postMessage({ op: 'download', url, name, port: data.port1, ack: ack.port1 }, [data.port1, ack.port1]);
  await ready;
  ack.port2.close();
  // A navigation, which the worker answers as an attachment, so the page
  // stays; in chromium a link with `download` set did not reach the worker.
  location.assign(url);
  // A browser may stop an idle service worker; a message now and then keeps
  // this one while the run feeds it.
  const keep = setInterval(() => worker.postMessage({ op: 'keep' }), 10_000);
  return { port: data.port2, ended: () => clearInterval(keep) };
}
